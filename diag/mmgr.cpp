#include "diag/mmgr.h"

// Placeholder until the tracker lands: owners are accepted and dropped.
void m_setOwner(const char *, unsigned int, const char *) {}

#pragma once
// Moved to platform/; kept until every folder includes it from there.
#include "platform/cDataDir.h"

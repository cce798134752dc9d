/*
 * Forwards setting reads and writes to the two callbacks last given to provide(); while one is
 * null, reads find nothing or stores return false.
 */
#include "platform/cSettings.h"

namespace {
cSettings::Lookup g_lookup = nullptr;
cSettings::Store g_store = nullptr;
}  // namespace

void cSettings::provide(Lookup lookup, Store store) {
  g_lookup = lookup;
  g_store = store;
}

std::optional<std::string> cSettings::value(const std::string &key) {
  return g_lookup != nullptr ? g_lookup(key) : std::nullopt;
}

bool cSettings::store(const std::string &key, const std::string &value) {
  return g_store != nullptr && g_store(key, value);
}

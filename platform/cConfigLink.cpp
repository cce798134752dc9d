// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cConfigLink.h"

namespace {
cConfigLink::Lookup g_lookup = nullptr;
cConfigLink::Store g_store = nullptr;
}  // namespace

void cConfigLink::provide(Lookup lookup, Store store) {
  g_lookup = lookup;
  g_store = store;
}

std::optional<std::string> cConfigLink::value(const std::string &key) {
  return g_lookup != nullptr ? g_lookup(key) : std::nullopt;
}

bool cConfigLink::store(const std::string &key, const std::string &value) {
  return g_store != nullptr && g_store(key, value);
}

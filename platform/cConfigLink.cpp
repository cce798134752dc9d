// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cConfigLink.h"

namespace {
// Each is null until provide() sets it, and each reader tests only its own, so one may be null
// while the others work.
cConfigLink::Flag g_flag = nullptr;
cConfigLink::Number g_number = nullptr;
cConfigLink::Store g_store = nullptr;
}  // namespace

void cConfigLink::provide(Flag flag, Number number, Store store) {
  g_flag = flag;
  g_number = number;
  g_store = store;
}

bool cConfigLink::flag(const std::string &key, bool fallback) {
  return g_flag != nullptr ? g_flag(key, fallback) : fallback;
}

int cConfigLink::number(const std::string &key, int fallback) {
  return g_number != nullptr ? g_number(key, fallback) : fallback;
}

// False covers both no store linked and a linked store that returned false.
bool cConfigLink::store(const std::string &key, const std::string &value) {
  return g_store != nullptr && g_store(key, value);
}

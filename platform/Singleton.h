// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "diag/mmgr.h"

// The game's managers are singletons: a private static `instance`,
// `getInstance()` creating it on first use and `delInstance()` destroying it.
// Callers fetch the instance whenever they need it and never keep the pointer
// across a delInstance().
#define VTX_SINGLETON(cls)   \
 public:                     \
  static cls *getInstance(); \
  static void delInstance(); \
                             \
 private:                    \
  static cls *instance;

#define VTX_SINGLETON_DEFINE(cls)                        \
  cls *cls::instance = nullptr;                          \
  cls *cls::getInstance() {                              \
    if (instance == nullptr) instance = TRACKED_NEW cls; \
    return instance;                                     \
  }                                                      \
  void cls::delInstance() {                              \
    if (instance == nullptr) return;                     \
    TRACKED_DELETE instance;                             \
    instance = nullptr;                                  \
  }

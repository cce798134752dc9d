// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "effects/cParticle.h"

cParticle::cParticle(int time)
    : posx(0), posy(0), time_life(0), time_start(time), dir_x(0.0f), dir_y(0.0f) {}

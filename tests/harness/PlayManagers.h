// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Destroys the six managers that belong to one game (players, projectiles,
// enemies, stage, effects, power-ups), as leaving a game does, without the
// menu music that comes with it. Managers that do not exist are skipped.
void dropPlayManagers();

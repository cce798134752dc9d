// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One particle: flies in a straight line until its lifetime is over.
class cParticle {
 public:
  explicit cParticle(int time);

  void setposx(int x) { posx = x; }
  int getposx() const { return posx; }
  void setposy(int y) { posy = y; }
  int getposy() const { return posy; }
  void setlifetime(int time) { time_life = time; }
  int getlifetime() const { return time_life; }
  int getstarttime() const { return time_start; }
  void setdirx(float x) { dir_x = x; }
  float getdirx() const { return dir_x; }
  void setdiry(float y) { dir_y = y; }
  float getdiry() const { return dir_y; }

 private:
  int posx;
  int posy;
  int time_life;
  // Clock time of emission in milliseconds; the particle goes once its age exceeds time_life.
  int time_start;
  float dir_x;
  float dir_y;
};

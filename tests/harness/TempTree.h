#pragma once
#include <string>

// A temporary folder for fixture data, removed with everything in it when the
// object goes. `use_as_datadir()` points VANTORIX_DATADIR at it for the game.
class TempTree {
 public:
  TempTree();
  ~TempTree();
  TempTree(const TempTree &) = delete;
  TempTree &operator=(const TempTree &) = delete;

  const std::string &root() const { return root_; }
  std::string path(const std::string &relative) const { return root_ + "/" + relative; }
  // Writes `content` byte for byte, creating parent folders.
  void write(const std::string &relative, const std::string &content) const;
  // A w x h 24-bit BMP filled with one colour, creating parent folders.
  void bitmap(const std::string &relative, int w, int h, unsigned char r = 200,
              unsigned char g = 200, unsigned char b = 200) const;
  std::string read(const std::string &relative) const;
  bool exists(const std::string &relative) const;
  void remove(const std::string &relative) const;
  void use_as_datadir() const;

 private:
  std::string root_;
};

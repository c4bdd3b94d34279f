// A folder for the files one fuzzing process writes: in memory when the system has one
// (SaveSong syncs every file it writes), removed with everything in it at exit.
#pragma once

#include <string>

class WorkFolder {
  public:
    WorkFolder();
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    std::string File(const char* name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// Path rules shared by the song file choosers, kept apart from any toolkit.
#pragma once

#include <string>

// Appends ".zqk" when the file name (the part after the last '/') has no extension and
// nothing exists under the name as typed, whatever filter the chooser shows; otherwise
// returns `path` unchanged.
std::string WithDefaultExtension(const std::string& path);

// The dialogs' result for a chosen path: 1 when it opens for reading (a folder does
// not), else 2.
int ClassifyChosenPath(const std::string& path);

// Splits a proposed path into the folder to show (empty: keep the chooser's) and
// the name to put in the name field.
void SplitProposedPath(const std::string& path, std::string& folder, std::string& name);

// The kinds of download record: which module a file belongs to (its download sub-folder), its file
// extension, and where a record is in its life.
#pragma once

enum class TaskModule { LevelDB = 0, MainLevelBundle = 1 };
enum class Suffix { None = 0, Json = 1, Bundle = 2, Png = 3, Jpg = 4 };
enum class TaskState { None = 0, Wait = 1, Downloading = 2, Complete = 3 };

const char* TaskModuleName(TaskModule m);
// The suffix's name in lower case ("bundle", "json", "none").
const char* SuffixExtension(Suffix s);

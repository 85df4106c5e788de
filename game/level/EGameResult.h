// The result of one level run, held by the in-level model; in memory only.
#pragma once

enum class EGameResult { none = 0, success = 1, fail = 2 };

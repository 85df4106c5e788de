// The pages of the home screen. Only Home is shown in this game; the store and adventure pages and
// their tabs exist but nothing opens them.
#pragma once

enum class EFragmentViewType { Store = 0, Home = 1, Adventure = 2 };

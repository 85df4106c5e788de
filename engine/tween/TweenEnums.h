// The option values of tweens: eases, loop kinds and path kinds, named as in the well-known
// tweening library so game code reads the same.
#pragma once

namespace engine {

enum class Ease {
    Unset, // the library default (DOTween::defaultEase, out-quad) for tweens, linear for sequences
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
};

// Restart jumps back to the start each loop; Yoyo plays every other loop backwards.
enum class LoopType { Restart, Yoyo };

// Linear moves in straight segments between the points; CatmullRom through a smooth curve.
enum class PathType { Linear, CatmullRom };

} // namespace engine

// The event bus's callback types: a comparable engine delegate taking zero to four arguments, so a
// callback made again for the same method of the same object removes the first one.
// EventDelegate<> takes no arguments; EventDelegate<T>, <T,T2>, <T,T2,T3>, <T,T2,T3,T4> take one to four.
#pragma once
#include "engine/core/Delegate.h"

template <class... A> using EventDelegate = engine::Delegate<void(A...)>;

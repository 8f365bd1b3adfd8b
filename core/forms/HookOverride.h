#pragma once
// Where an object's virtual hook leads, so that a fill can tell a hook a window overrides from the
// base class's own (taken in the base's constructor, where calls go to the base's hook) and skip
// calling one that does nothing. Only GCC gives the final overrider of a bound member; elsewhere
// every hook counts as overridden and the fills call it for every cell.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
template <class C, class M>
const void* HookAddress(C* object, M C::*hook)
{
    return (const void*)(object->*hook);
}
#pragma GCC diagnostic pop
#else
template <class C, class M>
const void* HookAddress(C*, M C::*)
{
    return nullptr;
}
#endif

// True when `hook` of `object` is not the one `base` recorded.
template <class C, class M>
bool HookOverridden(C* object, M C::*hook, const void* base)
{
    const void* own = HookAddress(object, hook);
    return !own || !base || own != base;
}

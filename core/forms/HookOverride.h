#pragma once
// Where an object's virtual hook leads, so that a fill can tell a hook a window overrides from the
// base class's own (taken in the base's constructor, where calls go to the base's hook) and skip
// calling one that does nothing. Read from the object's virtual table as the Itanium C++ ABI lays
// out a member function pointer (GCC and Clang on x86-64: a virtual one holds 1 + its slot's
// byte offset); elsewhere every hook counts as overridden and the fills call it for every cell.
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
template <class C, class M>
const void* HookAddress(C* object, M C::*hook)
{
    struct Rep {
        std::uintptr_t ptr;
        std::ptrdiff_t adj;
    };
    static_assert(sizeof(hook) == sizeof(Rep));
    Rep r;
    std::memcpy(&r, &hook, sizeof r);
    if (!(r.ptr & 1))
        return reinterpret_cast<const void*>(r.ptr);
    const char* self = reinterpret_cast<const char*>(object) + r.adj;
    const char* vtable;
    std::memcpy(&vtable, self, sizeof vtable);
    const void* target;
    std::memcpy(&target, vtable + (r.ptr - 1), sizeof target);
    return target;
}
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

/*
 * Keeps the registered owner in one file-local pointer; registering returns the one it replaces.
 */
#include "net/NQSocketOwner.h"

namespace {

INQSocketOwner* g_pOwner = nullptr;

} // namespace

INQSocketOwner* SetNQSocketOwner(INQSocketOwner* owner)
{
    INQSocketOwner* previous = g_pOwner;
    g_pOwner = owner;
    return previous;
}

INQSocketOwner* GetNQSocketOwner()
{
    return g_pOwner;
}

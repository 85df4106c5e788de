/*
 * Turns runtime type information into readable table names for the missing-row error.
 */
#include "delivery/TableBase.h"

#include <cxxabi.h>

#include <cstdlib>

#include "framework/core/LogKit.h"

std::string TableBase::TypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates the name with malloc, so the pointer releases it with free; on
    // failure the mangled name is returned.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

void TableBase::LogMissing(int id) const {
    LogKit::E("不存在该id：id = " + std::to_string(id) + ",table = " + TypeName(typeid(*this)));
}

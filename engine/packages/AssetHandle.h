// The handle of one asset load from a resource package: done at once for a synchronous load, on a
// later frame for an asynchronous one. It holds the loaded object until released; GetAssetObject
// gives it back typed (none for another type, a failed load or after Release).
#pragma once
#include <memory>
#include <typeindex>

#include "engine/packages/AssetTraits.h"
#include "engine/packages/HandleBase.h"

namespace engine {

class AssetHandle : public HandleBase {
public:
    AssetHandle(std::string location, std::type_index type) : HandleBase(std::move(location)), _type(type) {}

    std::type_index AssetType() const { return _type; }
    template <class T> typename AssetTraits<T>::Pointer GetAssetObject() const {
        if (!IsValid() || !_object || _type != std::type_index(typeid(T))) return nullptr;
        using Object = typename AssetTraits<T>::Pointer::element_type;
        return std::static_pointer_cast<Object>(_object);
    }
    bool HasAssetObject() const { return IsValid() && _object != nullptr; }

    // The package's side: the object a load produced.
    void SetAssetObject(std::shared_ptr<void> object) { _object = std::move(object); }

protected:
    void OnRelease() override { _object.reset(); }

private:
    std::type_index _type;
    std::shared_ptr<void> _object;
};

} // namespace engine

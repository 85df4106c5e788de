/*
 * Looks up the cipher settings and the package scrambling keys on each call and caches nothing, so
 * callers get whatever the configuration holds then.
 */
#include "framework/core/Define.h"

#include "engine/bundle/BundleKeys.h"
#include "engine/core/AppConfig.h"

std::string Define::Crypto::aesKey() {
    return engine::AppConfig::GetString("crypto.aesKey", "mbvrtwpahcnzxoa1");
}

std::string Define::Crypto::aesIv() {
    return engine::AppConfig::GetString("crypto.aesIv", "mbvrtwpahcnzxoa2");
}

uint8_t Define::Crypto::HKEY() {
    return engine::BundleKeys::HeadKey();
}

uint8_t Define::Crypto::TKEY() {
    return engine::BundleKeys::TailKey();
}

/*
 * Works out the file path of a table's downloaded copy from its id.
 */
#include "game/data/PersistentLoadConfig.h"

#include "delivery/PathUtil.h"

PersistentLoadConfig::PersistentLoadConfig(std::string id) : Id(std::move(id)) {
    // Uses the member Id, since the parameter has been moved from.
    PersistentFilePath = PathUtil::GetDownloadPath(TaskModule::LevelDB, Id, Suffix::Json);
}

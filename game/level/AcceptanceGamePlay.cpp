/*
 * Lists every treasure it is given and plays the move-to-end reaction on found cells, borrowing
 * both from the shared mode code.
 */
#include "game/level/AcceptanceGamePlay.h"

#include "game/level/AllDisplayGamePlay.h"

void AcceptanceGamePlay::InitCurrentCanFindTreasures(const TreasureMap& allTreasures, TreasureMap& canFind) {
    AllDisplayGamePlay::AddAllTreasures(allTreasures, canFind);
}

engine::Task<void> AcceptanceGamePlay::OnTreasureItemCollectTreasure(TreasureItem* cell, TreasureItemMap&,
                                                                     engine::CancellationToken token) {
    // The Ref lets the waiting task notice a cell destroyed meanwhile.
    return PlayCellCollectToEnd(engine::Ref<TreasureItem>(cell), token);
}

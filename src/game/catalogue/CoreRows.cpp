/*
 * Builds the rows of the classic, arcade, zen and reverse arcade games and adds them to the mode
 * table in that order. Three of them offer sub-modes, whose position in the list is the index that
 * the pop-up's buttons carry and the starter receives. The starter then looks up the name at that
 * index and writes the settings into the scene. Two rows share one scene class and differ in what
 * their starters set.
 */
#include <string>

#include "game/catalogue/CModeFamilies.h"
#include "game/catalogue/CModeTable.h"
#include "game/modes/CArcadMode.h"
#include "game/modes/CClassicNormal.h"
#include "game/modes/CTimeLimitMode.h"

// A row per mode; a sub-mode's settings go to the scene in the row's starter, by the
// sub-mode's index or name.
namespace {

using Row = CModeTable::Row;
using Fan = CModeTable::Fan;

Row classicRow() {
    Row row{.mode = CClassicNormal::kMode,
            .scene = "CClassicNormal",
            .event = "Classic",
            .tileImage = "cai_1.png",
            .titleImage = "bk_t_4.png",
            .resultTitle = "bk_t_78.png"};
    // The names double as data: the starter turns them into the row target, so each must begin
    // with a number. Their order fixes the index used by the buttons and the starter.
    row.subModes = {{.name = "25", .resultImage = "moshi_jd_11.png"},
                    {.name = "50", .resultImage = "moshi_jd_21.png"},
                    {.name = "100", .resultImage = "moshi_jd_31.png"},
                    {.name = "150", .resultImage = "moshi_jd_41.png"}};
    row.popUp = CModeTable::PopUp{.buttons = {{"moshi_jd_1.png", 0},
                                              {"moshi_jd_2.png", 1},
                                              {"moshi_jd_3.png", 2},
                                              {"moshi_jd_4.png", 3}},
                                  .grid = {2.02f, 181.f, -3.f, -30.f},
                                  .dialog = {{{2.02f, 181.f, 95.f, -30.f},
                                              {0.f, 181.f, 135.f, -30.f},
                                              {-2.02f, -181.f, -3.f, -30.f}}}};
    // The starter is kept in the row and runs after this function has returned, so it captures its
    // own copy of the list; a reference to the local row would dangle by then.
    const std::vector<CModeTable::SubMode> races = row.subModes;
    row.start = CModeTable::starts<CClassicNormal>([races](CClassicNormal* scene, int sub) {
        // With sub 2 the name is "100" and the target becomes 100. sub must lie in 0 to 3, and
        // std::stoul throws on a name that holds no number.
        scene->m_targetRows = static_cast<unsigned>(std::stoul(races[sub].name));
        scene->m_startSpeed = CClassicNormal::kStartSpeed;
    });
    row.pictures = CModeTable::tileBoardPictures();
    return row;
}

Row arcadeRow() {
    Row row{.mode = CArcadMode::kMode,
            .scene = "CArcadMode",
            .event = "Arcade",
            .tileImage = "cai_3.png",
            .titleImage = "bk_t_6.png",
            .resultTitle = "bk_t_80.png",
            .badge = true,
            .hot = true};
    // The index order is not the order shown: the pop-up's first button carries 2 for novice, then
    // come 0 for normal and 1 for faster.
    row.subModes = {{.name = "normal", .resultImage = "moshi_jj_11.png"},
                    {.name = "faster", .resultImage = "moshi_jj_21.png"},
                    {.name = "novice", .resultImage = "moshi_jj_01.png"}};
    // The pop-up lists the levels from the slowest.
    row.popUp = CModeTable::PopUp{
        .buttons = {{"moshi_jj_0.png", 2}, {"moshi_jj_1.png", 0}, {"moshi_jj_2.png", 1}},
        .grid = {-2.02f, -181.f, 40.f, 30.f}};
    const std::vector<CModeTable::SubMode> levels = row.subModes;
    row.start = CModeTable::starts<CArcadMode>([levels](CArcadMode* scene, int sub) {
        scene->m_levelText = levels[sub].name;
        // The same class also serves the reverse row, so both starters set this switch explicitly.
        scene->setIsReserve(false);
    });
    row.pictures = CModeTable::tileBoardPictures();
    return row;
}

Row zenRow() {
    Row row{.mode = CTimeLimitMode::kMode,
            .scene = "CTimeLimitMode",
            .event = "Zen",
            .tileImage = "cai_5.png",
            .titleImage = "bk_t_8.png",
            .resultTitle = "bk_t_82.png"};
    row.subModes = {{.name = "15\"", .resultImage = "moshi_c_11.png"},
                    {.name = "30\"", .resultImage = "moshi_c_21.png"},
                    {.name = "50\"", .resultImage = "moshi_c_31.png"},
                    {.name = "100\"", .resultImage = "moshi_c_41.png"}};
    row.popUp = CModeTable::PopUp{.buttons = {{"moshi_c_1.png", 0},
                                              {"moshi_c_2.png", 1},
                                              {"moshi_c_3.png", 2},
                                              {"moshi_c_4.png", 3}},
                                  .grid = {0.f, 181.f, -45.f, -30.f},
                                  .dialog = {{{2.02f, 181.f, 95.f, -35.f},
                                              {0.f, 181.f, 135.f, -30.f},
                                              {-2.02f, -181.f, -13.f, -30.f}}}};
    const std::vector<CModeTable::SubMode> limits = row.subModes;
    row.start = CModeTable::starts<CTimeLimitMode>([limits](CTimeLimitMode* scene, int sub) {
        // std::stoi stops at the first character that is not a digit, so the name 15" gives 15 and
        // the quote mark does no harm.
        const int seconds = std::stoi(limits[sub].name);
        scene->m_startSpeed = CTimeLimitMode::kStartSpeed;
        scene->m_timeLimit = static_cast<float>(seconds);
        // Made from the number and not from the name, so the text reads 15 without the quote mark.
        scene->m_limitText = std::to_string(seconds);
    });
    row.pictures = CModeTable::tileBoardPictures();
    return row;
}

// Shares the scene class and the event with the arcade row, and has a mode constant of its own. It
// has no sub-modes, so the starter ignores the index and takes the level's name from the class.
Row reverseArcadeRow() {
    Row row{.mode = CArcadMode::kReverseMode,
            .scene = "CArcadMode",
            .event = "Arcade",
            .tileImage = "cai_19.png",
            .titleImage = "bk_t_22.png",
            .resultTitle = "bk_t_96.png"};
    row.start = CModeTable::starts<CArcadMode>([](CArcadMode* scene, int) {
        scene->m_levelText = CArcadMode::kReverseLevel;
        scene->setIsReserve(true);
        scene->setShowBanner(false);
    });
    row.pictures = CModeTable::tileBoardPictures();
    return row;
}

}  // namespace

void CModeFamilies::addCoreRows(CModeTable& table) {
    for (Row (*row)() : {classicRow, arcadeRow, zenRow, reverseArcadeRow}) table.add(row());
}

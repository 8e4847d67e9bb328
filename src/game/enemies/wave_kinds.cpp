/*
 * Enters the wave managers in the registry, so that queues and other managers can create them by
 * name. Registration gives no group, unlike the members that these managers spawn.
 */
#include "game/enemies/waves.hpp"
#include "game/frame/wiring.hpp"

namespace sw::game {

// The managers are invisible and in no group: nothing hits them, and a queue waits on each
// name by itself.
void register_wave_kinds(KindRegistry& r) {
    // Apart from enemyMgr33 and iwaMgr, the managers look up their own figures by the name given
    // here, through kind_name and row_named. A name without a row in the matching table throws
    // std::logic_error when that manager is created, so renaming a kind means renaming its row as
    // well, and any composite row that refers to it.
    r.add<enemyMgr>("enemyMgr");
    r.add<enemyMgr01>("enemyMgr01");
    r.add<enemyMgr02>("enemyMgr02");
    r.add<enemyMgr03>("enemyMgr03");
    r.add<enemyMgr04>("enemyMgr04");
    r.add<enemyMgr05>("enemyMgr05");
    r.add<enemyMgr06>("enemyMgr06");
    r.add<enemyMgr07>("enemyMgr07");
    r.add<enemyMgr08>("enemyMgr08");
    r.add<enemyMgr09>("enemyMgr09");
    r.add<enemyMgr10>("enemyMgr10");
    r.add<enemyMgr11>("enemyMgr11");
    r.add<enemyMgr12>("enemyMgr12");
    r.add<enemyMgr13>("enemyMgr13");
    r.add<enemyMgr14>("enemyMgr14");
    r.add<enemyMgr15>("enemyMgr15");
    r.add<enemyMgr16>("enemyMgr16");
    r.add<enemyMgr17>("enemyMgr17");
    r.add<enemyMgr18>("enemyMgr18");
    r.add<enemyMgr19>("enemyMgr19");
    r.add<enemyMgr20>("enemyMgr20");
    r.add<enemyMgr21>("enemyMgr21");
    r.add<enemyMgr22>("enemyMgr22");
    r.add<enemyMgr23>("enemyMgr23");
    r.add<enemyMgr24>("enemyMgr24");
    r.add<enemyMgr25>("enemyMgr25");
    r.add<enemyMgr26>("enemyMgr26");
    r.add<enemyMgr27>("enemyMgr27");
    r.add<enemyMgr28>("enemyMgr28");
    r.add<enemyMgr29>("enemyMgr29");
    r.add<enemyMgr30>("enemyMgr30");
    r.add<enemyMgr31>("enemyMgr31");
    r.add<enemyMgr32>("enemyMgr32");
    r.add<enemyMgr33>("enemyMgr33");
    r.add<enemyMgr34>("enemyMgr34");
    r.add<enemyMgr35>("enemyMgr35");
    r.add<enemyMgr36>("enemyMgr36");
    r.add<hebiMgr01>("hebiMgr01");
    r.add<hebiMgr02>("hebiMgr02");
    r.add<iwaMgr>("iwaMgr");
}

}  // namespace sw::game

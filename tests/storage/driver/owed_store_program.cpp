// A program that does with the state folder's store of owed facts what the program does at a
// start that owes a reminder: it opens the store (making it where there is none) and keeps one
// fact. The two-copies test starts two of them on one fresh state folder and lets both go at
// the same moment.
//
//   owed_store_program <state folder> <task>
//
// It waits for a line on its standard input, then keeps the fact of <task> at 09:00 under the
// database key "A" and says what it was told: "told <refused> <set aside> <not kept> kept
// <0|1>" (1 where there was news of that kind, and whether the store took the fact). Exit code
// 0 when it ran; 64 for wrong arguments.

#include "tests/support/ManualClock.h"

#include "storage/OwedFacts.h"

#include <QCoreApplication>
#include <iostream>
#include <memory>
#include <string>

namespace {

const vb::VbDate kEvent = vb::DateTimeSerial(2025, 3, 10, 9, 0, 0);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    bool taskRead = false;
    const qint32 task = arguments.value(2).toInt(&taskRead);
    if (arguments.size() != 3 || !taskRead) {
        std::cerr << "usage: owed_store_program <state folder> <task>\n";
        return 64;
    }
    const registry::Scoped<vb::Clock> clock{std::make_shared<testsupport::ManualClock>(kEvent)};
    std::string go;
    std::getline(std::cin, go);
    storage::OwedFacts facts(arguments.at(1));
    storage::OwedFact fact;
    fact.identity = QStringLiteral("A");
    fact.taskId = task;
    fact.eventTime = kEvent;
    fact.executedTime = kEvent;
    facts.add(fact);
    const storage::OwedFacts::News news = facts.takeNews();
    std::cout << "told " << !news.refused.isEmpty() << ' ' << !news.setAside.isEmpty() << ' '
              << !news.notKept.isEmpty() << " kept " << facts.isSaved() << std::endl;
    return 0;
}

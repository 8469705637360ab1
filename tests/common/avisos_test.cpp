#include "common/avisos.h"
#include "common/db.h"
#include "testkit/testkit.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>
#include <thread>

using namespace cavoro;

namespace {
const FileLayout& caderno() {
    static const FileLayout f{"Caderno.Mdb", {Table{"cada", {{"cd", Kind::Code}, {"A1"}}, {}, true, {{"cd", "000000"}}}}};
    return f;
}
}  // namespace

// The data layer announces a file once per committed change; creating it, reading it and a write
// rolled back announce nothing.
TEST(Avisos, OneAnnouncementPerCommittedChange) {
    test::Ambiente amb;
    QStringList vistos;
    QThread* thread = nullptr;
    auto obs = std::make_unique<Observacao>(QStringList{"CADERNO.mdb"}, [&](const QString& a) {
        vistos << a;
        thread = QThread::currentThread();
    });
    Db db = Db::open(caderno());  // created with its first row
    EXPECT_TRUE(vistos.isEmpty());
    db.scalar("SELECT COUNT(*) FROM cada");
    EXPECT_TRUE(vistos.isEmpty());

    db.insert("cada", {{"cd", "000001"}});
    EXPECT_EQ(vistos, QStringList{"caderno.mdb"});
    {
        Transaction tx(db);
        db.insert("cada", {{"cd", "000002"}});
        db.exec("UPDATE cada SET A1 = 'x'");
        EXPECT_EQ(vistos.size(), 1);  // nothing before the commit
        tx.commit();
    }
    EXPECT_EQ(vistos.size(), 2);
    {
        Transaction tx(db);
        db.insert("cada", {{"cd", "000003"}});
    }  // rolled back
    db.exec("UPDATE cada SET A1 = 'y' WHERE cd = 'nenhum'");  // changes no row
    EXPECT_EQ(vistos.size(), 2);

    // A write on another thread reaches the observer on the main thread.
    std::thread t([] { Db::open(caderno()).insert("cada", {{"cd", "000004"}}); });
    t.join();
    EXPECT_EQ(vistos.size(), 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(vistos.size(), 3);
    EXPECT_EQ(thread, QCoreApplication::instance()->thread());

    obs.reset();
    db.insert("cada", {{"cd", "000005"}});
    EXPECT_EQ(vistos.size(), 3);
}

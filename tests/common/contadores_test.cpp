/*
 * Checks that a recalculation request reaches the function registered under the form's name,
 * ignoring letter case.
 */
#include "common/contadores.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace cavoro;

TEST(Contadores, ReachesTheRegisteredFormOnly) {
    QStringList pedidos;
    registraRecalculo(QStringLiteral("inicio"), [&](const QString& r) { pedidos << r; });
    recalculaContador(QStringLiteral("INICIO"), QStringLiteral("n4"));
    recalculaContador(QStringLiteral("cadastros"), QStringLiteral("n1"));  // not registered: nothing
    // An empty function replaces the lambda, which holds a reference to the local list, so n2 goes
    // nowhere.
    registraRecalculo(QStringLiteral("inicio"), {});
    recalculaContador(QStringLiteral("inicio"), QStringLiteral("n2"));
    EXPECT_EQ(pedidos, QStringList{QStringLiteral("n4")});
}

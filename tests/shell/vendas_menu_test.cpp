#include "shell/apoio.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

using namespace cavoro;
using namespace cavoro::test;

TEST(VendasMenu, KeysRightsAndEsc) {
    Ambiente amb;
    Registro reg;
    defineNomeDoPrincipal([] { return QStringLiteral("Loja"); });
    entra("PEDRO", {{"ORD.SERVIÇOS", "NÃO"}, {"VENDAS", "SIM"}, {"NOTA FISCAL", "NÃO"}});
    vendas_menu& v = mostraMenu<vendas_menu>();
    EXPECT_EQ(v.nome->text(), "Loja");

    // Refused service orders: the message, no hourglass, nothing opened, the menu as it was.
    tecla(v, Qt::Key_F4);
    v.Image6->click();
    tecla(v, Qt::Key_F5);
    EXPECT_EQ(amb.dialogos().textos(),
              (QStringList{mensagemRecusa("PEDRO"), mensagemRecusa("PEDRO"), mensagemRecusa("PEDRO")}));
    EXPECT_FALSE(ampulhetaAtiva());
    EXPECT_TRUE(reg.abertos.isEmpty());

    // F1 checks no right and sets the hourglass; F2 and F3 open; the menu stays behind them.
    tecla(v, Qt::Key_F1);
    EXPECT_TRUE(ampulhetaAtiva());
    cursorNormal();
    tecla(v, Qt::Key_F2);
    v.Image8->click();
    EXPECT_EQ(reg.abertos, (QStringList{"consultafrm", "pedido", "venda"}));
    EXPECT_TRUE(carregado<vendas_menu>());

    // With nobody signed in the service orders open, with the hourglass.
    Sessao::atual().limpa();
    tecla(v, Qt::Key_F4);
    EXPECT_EQ(reg.abertos.last(), "ordemdeservico");
    EXPECT_TRUE(ampulhetaAtiva());
    // Showing the menu puts the pointer back (its only field takes the focus).
    v.hide();
    mostraMenu<vendas_menu>();
    EXPECT_FALSE(ampulhetaAtiva());

    // The maximise mark toggles; Esc unloads the menu.
    clica(v.Image21);
    EXPECT_TRUE(v.windowState() & Qt::WindowMaximized);
    clica(v.Image21);
    EXPECT_FALSE(v.windowState() & Qt::WindowMaximized);
    tecla(v, Qt::Key_Escape);
    EXPECT_FALSE(carregado<vendas_menu>());
}

TEST(VendasMenu, SeparateNfeProgram) {
    Ambiente amb;
    Registro reg;
    entra("PEDRO", {{"NOTA FISCAL", "NÃO"}, {"VENDAS", "NÃO"}});
    // No NFE folder: nothing visible, no right checked.
    vendas_menu& v = mostraMenu<vendas_menu>();
    tecla(v, Qt::Key_F6);
    EXPECT_FALSE(iniciaProgramaNfe());
    EXPECT_TRUE(amb.dialogos().mensagens.empty());

    // A program there is started, not awaited, in its own folder.
    ASSERT_TRUE(QDir(amb.pasta()).mkpath("NFE"));
    const QString prog = amb.arquivo("NFE/NFE");
    QFile f(prog);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\ntouch iniciado\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    v.Image3->click();
    const QString marca = amb.arquivo("NFE/iniciado");
    for (int i = 0; i < 100 && !QFile::exists(marca); ++i) QThread::msleep(20);
    EXPECT_TRUE(QFile::exists(marca));
    EXPECT_TRUE(amb.dialogos().mensagens.empty());
}

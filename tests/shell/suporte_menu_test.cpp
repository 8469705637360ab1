/*
 * Shows the support menu and works it by key and by picture button, with Registro recording the
 * pages and screens it asks for instead of opening them. Answers to the internet question are
 * queued beforehand and used up in order, one for each attempt. The recorder's resposta decides
 * whether a requested screen counts as shown, and with it whether the menu stays loaded.
 */
#include "common/ui/procedures.h"
#include "shell/apoio.h"

#include <gtest/gtest.h>

using namespace cavoro;
using namespace cavoro::test;

TEST(SuporteMenu, PagesAfterTheInternetQuestion) {
    Ambiente amb;
    Registro reg;
    Db::open(arq::cavoro1())
        .update(QStringLiteral("empresa"), {{"nome", codifica(kChaveEmpresa, QStringLiteral("Ótica Visão"), 1)}}, {}, {});
    suporte_menu& s = mostraMenu<suporte_menu>();
    EXPECT_EQ(s.nome->text(), "Ótica Visão");

    // Five attempts follow: the first F1 takes the No, then F1, Image3, F3 and Image7 take one Yes
    // each, so four pages are recorded.
    amb.dialogos().respostas = {false, true, true, true, true};
    tecla(s, Qt::Key_F1);  // No: nothing opens, the menu unchanged
    EXPECT_TRUE(reg.paginas.isEmpty());
    tecla(s, Qt::Key_F1);
    s.Image3->click();
    tecla(s, Qt::Key_F3);
    s.Image7->click();
    QStringList abertas;
    for (const QUrl& u : reg.paginas) abertas << u.toString();
    EXPECT_EQ(abertas, (QStringList{enderecoPadrao(Endereco::Treinamento), enderecoPadrao(Endereco::Chamado),
                                    enderecoPadrao(Endereco::Chat), enderecoPadrao(Endereco::Duvidas)}));
    EXPECT_TRUE(abertas[0].endsWith("/treinamento.html"));
    EXPECT_TRUE(abertas[2].endsWith("/chat/chat.php"));
    EXPECT_TRUE(abertas[3].endsWith("/duvidas/"));
    for (const Mensagem& m : amb.dialogos().mensagens) EXPECT_EQ(m.texto, kConfirmaInternet);
    EXPECT_TRUE(carregado<suporte_menu>());

    // An address setting replaces the default; only http and https addresses ever open.
    defineEndereco(Endereco::Chat, QStringLiteral("https://atendimento.example.com.br/chat/chat.php"));
    EXPECT_EQ(endereco(Endereco::Chat), "https://atendimento.example.com.br/chat/chat.php");
    // An empty address brings the default back, which also leaves the setting as other tests
    // expect it.
    defineEndereco(Endereco::Chat, QString());
    EXPECT_EQ(endereco(Endereco::Chat), enderecoPadrao(Endereco::Chat));
    reg.paginas.clear();
    // Besides the other schemes, an https address without a host and a text without a scheme are
    // refused.
    for (const char* ruim : {"file:///etc/passwd", "javascript:alert(1)", "ftp://x.com.br/", "https://", "nada"})
        EXPECT_FALSE(abrePagina(QString::fromLatin1(ruim))) << ruim;
    EXPECT_TRUE(reg.paginas.isEmpty());
    // Walks the enum by number, so Relay must stay its first value and Duvidas its last for each
    // default to be checked.
    for (int e = int(Endereco::Relay); e <= int(Endereco::Duvidas); ++e)
        EXPECT_TRUE(enderecoPadrao(Endereco(e)).startsWith("https://"));
}

TEST(SuporteMenu, BackupImportEscAndTopBar) {
    Ambiente amb;
    Registro reg;
    // No settings row: the name stays empty.
    suporte_menu& s = mostraMenu<suporte_menu>();
    EXPECT_EQ(s.nome->text(), "");
    // The backup screen not built yet: the menu stays.
    reg.resposta = false;
    tecla(s, Qt::Key_F6);
    tecla(s, Qt::Key_F10);
    // Both requests were made, in key order, yet the false reply kept the menu loaded.
    EXPECT_EQ(reg.abertos, (QStringList{"suporte_backup", "importacao"}));
    EXPECT_TRUE(carregado<suporte_menu>());
    // Once the backup screen shows, the menu unloads.
    reg.resposta = true;
    // The menu unloads here, so s is not used again and the next steps show a new one.
    s.Image11->click();
    EXPECT_FALSE(carregado<suporte_menu>());
    // Esc unloads; so does a click anywhere on the top bar.
    tecla(mostraMenu<suporte_menu>(), Qt::Key_Escape);
    EXPECT_FALSE(carregado<suporte_menu>());
    EXPECT_EQ(reg.principal, 0);
    suporte_menu& t = mostraMenu<suporte_menu>();
    // Five pixels from the right edge and from the top, far from the middle, to show that the bar
    // closes the menu over its width.
    clica(t.barra, QPointF(t.barra->width() - 5, 5));
    EXPECT_FALSE(carregado<suporte_menu>());
}

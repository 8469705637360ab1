#include "shell/apoio.h"
#include "common/ui/menulateral.h"

#include <gtest/gtest.h>

using namespace cavoro;
using namespace cavoro::test;

namespace {
// A register form carrying the side menu, as the user list, user editor and settings form do.
class Registrador : public Form {
public:
    explicit Registrador(MenuLateral::Variante v) : Form(QStringLiteral("registrador")) {
        lado = new MenuLateral(this, v);
        campo = new QLineEdit(this);
    }
    bool teclaForm(QKeyEvent* e) override { return lado->tecla(e); }
    MenuLateral* lado;
    QLineEdit* campo;
};
}  // namespace

TEST(MenuLateral, VariantsOfTheThreeSettingsForms) {
    Ambiente amb;
    Registro reg;
    struct Caso {
        MenuLateral::Variante v;
        int teclaMorta;         // key that does nothing
        Figura* MenuLateral::*figura;  // picture of the own register
        QString figuraAbre;     // what that picture opens ("" = nothing)
        bool ficaAberto;        // the form after another entry
    };
    const Caso casos[] = {
        {MenuLateral::usuariosInicial(), Qt::Key_F5, &MenuLateral::Image8, "", true},
        {MenuLateral::usuariosGrava(), Qt::Key_F5, &MenuLateral::Image8, "usuarios_inicial", false},
        {MenuLateral::empresa(), Qt::Key_F6, &MenuLateral::Image9, "", false},
    };
    for (const Caso& c : casos) {
        reg.abertos.clear();
        QPointer<Registrador> f = new Registrador(c.v);
        tecla(*f, c.teclaMorta);
        EXPECT_TRUE(reg.abertos.isEmpty());
        (f->lado->*c.figura)->click();
        EXPECT_EQ(reg.abertos, c.figuraAbre.isEmpty() ? QStringList{} : QStringList{c.figuraAbre});
        if (!c.figuraAbre.isEmpty()) {
            EXPECT_TRUE(f->descarregado());
            continue;
        }
        // Esc shows the main window and never unloads.
        tecla(*f, Qt::Key_Escape);
        EXPECT_FALSE(f->descarregado());
        // Clients: hourglass first, then the list; the form stays or unloads by its variant.
        tecla(*f, Qt::Key_F1);
        EXPECT_EQ(reg.abertos, QStringList{"clientes_inicial"});
        EXPECT_TRUE(ampulhetaAtiva());
        cursorNormal();
        EXPECT_EQ(!f->descarregado(), c.ficaAberto);
        if (f && !f->descarregado()) delete f.data();
    }
    EXPECT_EQ(reg.principal, 2);
}

TEST(MenuLateral, RefusalAndOtherKeys) {
    Ambiente amb;
    Registro reg;
    entra("LUCAS", {{"FORNECEDORES", "NÃO"}, {"EMPRESA", "NÃO"}});
    Registrador f(MenuLateral::usuariosGrava());
    f.lado->Image3->click();
    tecla(f, Qt::Key_F6);
    EXPECT_EQ(amb.dialogos().textos(), (QStringList{mensagemRecusa("LUCAS"), mensagemRecusa("LUCAS")}));
    EXPECT_FALSE(ampulhetaAtiva());
    EXPECT_FALSE(f.descarregado());
    // Keys beyond F6 reach the focused control; nothing opens.
    tecla(f, Qt::Key_F7);
    EXPECT_TRUE(reg.abertos.isEmpty());
    // The product list, not built yet: the form stays and the pointer comes back.
    reg.resposta = false;
    tecla(f, Qt::Key_F3);
    EXPECT_FALSE(f.descarregado());
    EXPECT_FALSE(ampulhetaAtiva());
    reg.resposta = true;
    f.lado->Image7->click();
    EXPECT_EQ(reg.abertos, (QStringList{"produtos_inicial", "servicos_inicial"}));
    EXPECT_TRUE(f.descarregado());
}

TEST(MenuLateral, VariantsOfTheRegisterEditorsAndLists) {
    Ambiente amb;
    Registro reg;
    struct Caso {
        MenuLateral::Variante v;
        int teclaPropria;   // key of the own register
        bool propriaFecha;  // it closes the form
        bool ficaAberto;    // the form after another entry
    };
    const Caso casos[] = {
        {MenuLateral::clientesGrava(), Qt::Key_F1, true, false},
        {MenuLateral::fornecedoresGrava(), Qt::Key_F2, true, true},
        {MenuLateral::fornecedoresInicial(), Qt::Key_F2, false, true},
        {MenuLateral::produtosGrava(), Qt::Key_F3, true, false},
        {MenuLateral::servicosGrava(), Qt::Key_F4, true, false},
        {MenuLateral::servicosInicial(), Qt::Key_F4, false, true},
    };
    for (const Caso& c : casos) {
        reg.abertos.clear();
        QPointer<Registrador> f = new Registrador(c.v);
        tecla(*f, c.teclaPropria);
        EXPECT_TRUE(reg.abertos.isEmpty());
        EXPECT_EQ(f->descarregado(), c.propriaFecha);
        if (c.propriaFecha) {
            // The own picture closes too; the form is gone, so start again.
            if (f && !f->descarregado()) delete f.data();
            f = new Registrador(c.v);
            f->lado->figura(MenuLateral::Entrada(c.teclaPropria - Qt::Key_F1))->click();
            EXPECT_TRUE(f->descarregado());
            EXPECT_TRUE(reg.abertos.isEmpty());
            if (f && !f->descarregado()) delete f.data();
            f = new Registrador(c.v);
        }
        tecla(*f, Qt::Key_F6);
        EXPECT_EQ(reg.abertos, QStringList{"empresa"});
        EXPECT_EQ(!f->descarregado(), c.ficaAberto);
        if (f && !f->descarregado()) delete f.data();
    }
}

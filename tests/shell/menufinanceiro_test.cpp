#include "shell/apoio.h"
#include "common/ui/menufinanceiro.h"

#include <gtest/gtest.h>

using namespace cavoro;
using namespace cavoro::test;

namespace {
// A finance form carrying the finance side menu.
class FormFinanceiro : public Form {
public:
    explicit FormFinanceiro(const MenuFinanceiro::Variante& v) : Form(QStringLiteral("financeira")) {
        lado = new MenuFinanceiro(this, v);
    }
    bool teclaForm(QKeyEvent* e) override { return lado->tecla(e); }
    MenuFinanceiro* lado;
};

void teclaCom(QWidget& w, int k, Qt::KeyboardModifiers m) {
    QKeyEvent e(QEvent::KeyPress, k, m);
    QCoreApplication::sendEvent(&w, &e);
}
}  // namespace

// Per form: what each key F1..F7 does ('a' opens its target and unloads the form, 'f' closes the
// form and brings its list back in front, '-' nothing) and what each picture does (' ' when the
// form has none).
TEST(MenuFinanceiro, KeysAndPicturesOfEachForm) {
    Ambiente amb;
    Registro reg;
    const char* alvos[] = {"caixa_inicial", "fluxo", "pagar_inicial", "receber_inicial",
                           "recibo_inicial", "resultados", "boleto"};
    struct Caso {
        const char* nome;
        MenuFinanceiro::Variante v;
        const char* teclas;
        const char* figuras;
    };
    const Caso casos[] = {
        {"caixa_inicial", MenuFinanceiro::caixaInicial(), "-aaaaaa", "-aaaaaa"},
        {"caixa_grava", MenuFinanceiro::caixaGrava(), "faaaaaa", "faaaaaa"},
        {"recibo_inicial", MenuFinanceiro::reciboInicial(), "aaaa-aa", "aaaa-aa"},
        {"recibo_grava", MenuFinanceiro::reciboGrava(), "aaaa-aa", "aaaafaa"},
        {"receber_inicial", MenuFinanceiro::receberInicial(), "aaa-aaa", "       "},
        {"receber_grava", MenuFinanceiro::receberGrava(), "aaafaaa", "       "},
        {"boleto", MenuFinanceiro::boleto(), "aaaaaa-", "aaaaaa-"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        for (int porTecla = 0; porTecla < 2; ++porTecla) {
            const char* esperado = porTecla ? c.teclas : c.figuras;
            for (int d = 0; d < 7; ++d) {
                reg.abertos.clear();
                QPointer<FormFinanceiro> f = new FormFinanceiro(c.v);
                Figura* fig = f->lado->figura(MenuFinanceiro::Destino(d));
                EXPECT_EQ(fig == nullptr, c.figuras[d] == ' ') << d;
                if (porTecla) tecla(*f, Qt::Key_F1 + d);
                else if (fig) fig->click();
                cursorNormal();
                const char e = esperado[d];
                EXPECT_EQ(reg.abertos, e == 'a' || e == 'f' ? QStringList{alvos[d]} : QStringList{}) << d << porTecla;
                EXPECT_EQ(f->descarregado(), e == 'a' || e == 'f') << d << porTecla;
                delete f.data();
            }
        }
    }
}

TEST(MenuFinanceiro, RightsHourglassAndKeys) {
    Ambiente amb;
    Registro reg;
    // "CONTAS A RECEBER" with one blank is another area: F4 is let through.
    entra("LUCAS", {{"RESULTADOS", "NÃO"}, {"CONTAS A RECEBER", "NÃO"}});
    FormFinanceiro f(MenuFinanceiro::caixaInicial());
    tecla(f, Qt::Key_F6);
    f.lado->figura(MenuFinanceiro::Resultados)->click();
    EXPECT_EQ(amb.dialogos().textos(), (QStringList{mensagemRecusa("LUCAS"), mensagemRecusa("LUCAS")}));
    EXPECT_FALSE(f.descarregado());
    EXPECT_TRUE(reg.abertos.isEmpty());
    // A target not built shows nothing: the form stays and the pointer comes back.
    reg.resposta = false;
    tecla(f, Qt::Key_F4);
    EXPECT_EQ(reg.abertos, QStringList{"receber_inicial"});
    EXPECT_FALSE(ampulhetaAtiva());
    EXPECT_FALSE(f.descarregado());
    // F3, F4 and F5 set the hourglass; F2 and F7 do not. Shift+F2 is F2.
    reg.resposta = true;
    for (int k : {Qt::Key_F3, Qt::Key_F5}) {
        FormFinanceiro g(MenuFinanceiro::caixaInicial());
        tecla(g, k);
        EXPECT_TRUE(ampulhetaAtiva());
        cursorNormal();
    }
    for (int k : {Qt::Key_F2, Qt::Key_F7}) {
        FormFinanceiro g(MenuFinanceiro::caixaInicial());
        teclaCom(g, k, Qt::ShiftModifier);
        EXPECT_FALSE(ampulhetaAtiva());
        EXPECT_TRUE(g.descarregado());
    }
    // Esc brings the main window and leaves the form loaded; F8 is not the menu's.
    tecla(f, Qt::Key_Escape);
    EXPECT_EQ(reg.principal, 1);
    EXPECT_FALSE(f.descarregado());
    QKeyEvent f8(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
    EXPECT_FALSE(f.lado->tecla(&f8));
}

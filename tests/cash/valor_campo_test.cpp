// The value box of the four money editors (cash-book entry, receipt, receivable, payable) on a real
// window: refused by a field message, it gets the focus with its whole text selected, so what the
// user types next replaces it ("0,00" then 35,50 is 35,50, never "0,003550" saved as zero); money
// is taken in cents and never below zero. The till takes no lone comma as its amount.
#include "accounts/arquivos.h"
#include "accounts/contas_telas.h"
#include "cash/arquivos.h"
#include "cash/caixa_abrecx.h"
#include "cash/caixa_grava.h"
#include "cash/recibo_grava.h"
#include "catalogue/caixavalor.h"
#include "testkit/testkit.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace cavoro;

namespace {

void espera() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

struct Editor {
    const char* nome;
    std::function<QWidget*()> abre;         // shows the editor, returns it
    std::function<CaixaValor*()> valor;     // its value box
    std::function<void()> preencheOResto;   // the other required boxes
    std::function<void()> grava;            // its save picture
    std::function<QString()> gravado;       // the value stored by the save
};

}  // namespace

TEST(ValorDosEditores, RecusadoFicaSelecionadoEmCentavosENuncaNegativo) {
    test::Ambiente amb;
    const std::vector<Editor> editores{
        {"caixa_grava", [] { auto& f = form<caixa_grava>(); f.mostra(); return static_cast<QWidget*>(&f); },
         [] { return form<caixa_grava>().A5; }, [] { form<caixa_grava>().a2->setText("Troco"); },
         [] { form<caixa_grava>().grava(); },
         [] { return Db::open(arq::cavoro18()).scalar("SELECT valor FROM cada").toString(); }},
        {"recibo_grava", [] { auto& f = form<recibo_grava>(); f.mostra(); return static_cast<QWidget*>(&f); },
         [] { return form<recibo_grava>().A1; }, [] { form<recibo_grava>().A3->setEditText("Ana"); },
         [] { form<recibo_grava>().grava(); },
         [] { return Db::open(arq::cavoro9()).scalar("SELECT A1 FROM cada").toString(); }},
        {"receber_grava", [] { auto& f = form<receber_grava>(); f.mostra(); return static_cast<QWidget*>(&f); },
         [] { return form<receber_grava>().A4; }, [] { form<receber_grava>().A5->setEditText("Ana"); },
         [] { form<receber_grava>().grava(); },
         [] { return Db::open(arq::cavoro7()).scalar("SELECT A4 FROM cada").toString(); }},
        {"pagar_grava", [] { auto& f = form<pagar_grava>(); f.mostra(); return static_cast<QWidget*>(&f); },
         [] { return form<pagar_grava>().A4; }, [] { form<pagar_grava>().A5->setEditText("Luz"); },
         [] { form<pagar_grava>().grava(); },
         [] { return Db::open(arq::cavoro8()).scalar("SELECT A4 FROM cada").toString(); }},
    };
    for (const Editor& e : editores) {
        SCOPED_TRACE(e.nome);
        QWidget* w = e.abre();
        espera();
        CaixaValor* v = e.valor();
        e.preencheOResto();
        // The box keeps the focus behind the message: "0,00" comes back wholly selected.
        v->setText("0,00");
        v->setFocus(Qt::OtherFocusReason);
        espera();
        v->deselect();
        v->setCursorPosition(int(v->text().size()));
        amb.dialogos().mensagens.clear();
        e.grava();
        EXPECT_EQ(amb.dialogos().textos(), QStringList{"O campo [Valor], não pode ficar em branco."});
        EXPECT_TRUE(v->hasFocus());
        EXPECT_EQ(v->selectedText(), "0,00");
        QTest::keyClicks(v, "35,50");
        EXPECT_EQ(v->text(), "35,50");
        // A third decimal and a negative amount are refused with their message, the box selected.
        for (const auto& [texto, mensagem] : std::vector<std::pair<QString, QString>>{
                 {"0,005", mensagemFalhaValor(FalhaValor::Centavos)}, {"-5,00", mensagemFalhaValor(FalhaValor::Negativo)}}) {
            v->setText(texto);
            amb.dialogos().mensagens.clear();
            e.grava();
            EXPECT_EQ(amb.dialogos().textos(), QStringList{mensagem}) << texto.toStdString();
            EXPECT_EQ(v->selectedText(), texto);
        }
        v->setText("35,50");
        amb.dialogos().mensagens.clear();
        amb.dialogos().respostas = {false};  // an open account asks nothing of the cash book; keep the screen
        e.grava();
        EXPECT_EQ(amb.dialogos().textos().value(0), "Operação realizada com sucesso.");
        EXPECT_EQ(e.gravado(), "35,50");
        w->hide();
        espera();
    }
    descarrega<caixa_grava>();
    descarrega<recibo_grava>();
    descarrega<receber_grava>();
    descarrega<pagar_grava>();
}

// The till stores its amount as it stands once it is one: a lone "," or a third decimal is refused
// with the box selected, and nothing is posted.
TEST(ValorDosEditores, CaixaNaoAbreComUmaVirgulaSo) {
    test::Ambiente amb;
    for (const QString& texto : {QStringLiteral(","), QStringLiteral("10,005")}) {
        caixa_abrecx& a = form<caixa_abrecx>();
        a.show();
        espera();
        a.A1->setText(texto);
        amb.dialogos().mensagens.clear();
        EXPECT_FALSE(a.confirma());
        EXPECT_EQ(amb.dialogos().textos(), QStringList{mensagemFalhaValor(confereCentavos(texto))});
        EXPECT_EQ(a.A1->selectedText(), texto);
        EXPECT_EQ(Db::open(arq::cavoro18()).scalar("SELECT COUNT(*) FROM cada").toInt(), 0);
        descarrega<caixa_abrecx>();
    }
    caixa_abrecx& a = form<caixa_abrecx>();
    a.A1->setText("150,00");
    EXPECT_TRUE(a.confirma());
    EXPECT_EQ(Db::open(arq::cavoro18()).scalar("SELECT valor FROM cada").toString(), "150,00");
}

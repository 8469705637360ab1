// The payment methods register on the offscreen platform: its lists, the insert-only save, the
// deletion by double click and the keys that close it.
#include "cash/arquivos.h"
#include "cash/caixa_pgto.h"
#include "testkit/testkit.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace cavoro;

namespace {

// Each test gets its own amb, whose dialogos() supplies the answers and keeps the messages shown.
// GoogleTest runs TearDown before the fixture's members are destroyed, so the form is unloaded
// while amb still exists.
class CaixaPgto : public ::testing::Test {
protected:
    void TearDown() override {
        descarrega<caixa_pgto>();
        QApplication::processEvents();
    }

    static std::vector<QStringList> grade(const caixa_pgto& f) {
        std::vector<QStringList> out;
        for (int r = 0; r < f.Grid1->rowCount(); ++r) out.push_back({f.Grid1->texto(r, 0), f.Grid1->texto(r, 1)});
        return out;
    }
    static QStringList itens(const QComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        return out;
    }
    // Counts through a connection of its own, so it sees what was committed to the file and not
    // what the form displays.
    static qint64 linhas() {
        const Db db = Db::open(arq::cavoro10());
        return db.scalar("SELECT COUNT(*) FROM cada").toLongLong();
    }

    test::Ambiente amb;
};

using Linhas = std::vector<QStringList>;

}  // namespace

TEST_F(CaixaPgto, AbrePorNomeComAsCaixasVazias) {
    {
        // The row goes in before the form is created, and the block ends this connection first.
        // The other two expected rows are those a new file starts with.
        Db db = Db::open(arq::cavoro10());
        db.insert("cada", {{"nome", "Cartão"}, {"a1", "Receber"}});
    }
    caixa_pgto& f = form<caixa_pgto>();
    EXPECT_EQ(grade(f), Linhas({{"Cartão", "Receber"}, {"Dinheiro", "Caixa"}, {"FIADO", "Receber"}}));
    EXPECT_EQ(itens(f.X), QStringList({"Cartão", "Dinheiro", "FIADO"}));
    // A QComboBox that gets its first items normally selects the first one, here "Cartão". Both
    // boxes must offer their lists and still open blank.
    EXPECT_EQ(f.X->currentText(), "");
    EXPECT_EQ(f.a1->currentText(), "");
    EXPECT_EQ(itens(f.a1), QStringList({"Caixa", "Receber"}));
    // leftJustified pads the title with blanks to the full width: 18 characters plus 36 blanks
    // here, 9 plus 15 for the second column.
    EXPECT_EQ(f.Grid1->model()->headerData(0, Qt::Horizontal).toString(), QString("Forma de pagamento").leftJustified(54));
    EXPECT_EQ(f.Grid1->model()->headerData(1, Qt::Horizontal).toString(), QString(" Créditar").leftJustified(24));
}

TEST_F(CaixaPgto, ComATabelaVaziaSoOCabecalho) {
    {
        Db db = Db::open(arq::cavoro10());
        // Removes the two starting rows. The form opens afterwards and must not bring them back.
        db.exec("DELETE FROM cada");
    }
    caixa_pgto& f = form<caixa_pgto>();
    EXPECT_EQ(f.Grid1->rowCount(), 0);
    EXPECT_EQ(f.X->count(), 0);
}

TEST_F(CaixaPgto, GravaUmaFormaNovaERefazAsListasPeloCredito) {
    QComboBox A4;
    A4.addItems({"Dinheiro", "FIADO"});
    caixa_pgto& f = form<caixa_pgto>();
    f.defineListaDoEditor(&A4);
    f.X->setEditText("Pix");
    f.a1->setEditText("Receber");
    f.grava();
    EXPECT_EQ(amb.dialogos().textos(), QStringList({"Operação realizada com sucesso."}));
    EXPECT_EQ(grade(f), Linhas({{"Dinheiro", "Caixa"}, {"FIADO", "Receber"}, {"Pix", "Receber"}}));
    EXPECT_EQ(itens(&A4), QStringList({"Dinheiro", "FIADO", "Pix"}));
    // On opening, X lists the names in name order; after a save it takes the same credit order as
    // the editor's list.
    EXPECT_EQ(itens(f.X), itens(&A4));
    EXPECT_EQ(f.X->currentText(), "");
    // Only the name is cleared after a save; the credit stays for the next entry.
    EXPECT_EQ(f.a1->currentText(), "Receber");

    // A name that exists in another case adds nothing and changes no credit; the message is the same.
    f.X->setEditText("dinheiro");
    // "Dinheiro" is stored with "Caixa", so asking for "Receber" would expose a save that
    // overwrote the existing row.
    f.a1->setEditText("Receber");
    f.grava();
    EXPECT_EQ(amb.dialogos().ultima(), "Operação realizada com sucesso.");
    EXPECT_EQ(linhas(), 3);
    EXPECT_EQ(grade(f)[0], QStringList({"Dinheiro", "Caixa"}));

    // A credit that names neither word is refused, never saved as "Caixa"; one typed in another
    // case or without its end is that word.
    f.X->setEditText("Vale");
    f.a1->setEditText("receber!");
    f.grava();
    EXPECT_EQ(amb.dialogos().ultima(), "Escolha na lista onde creditar: Caixa ou Receber.");
    EXPECT_EQ(linhas(), 3);
    // X still holds "Vale" after the refusal, so only the credit is retyped. "rec" begins
    // "Receber" and no other word, while "receber!" begins neither.
    f.a1->setEditText("rec");
    f.grava();
    EXPECT_EQ(grade(f), Linhas({{"Dinheiro", "Caixa"}, {"FIADO", "Receber"}, {"Pix", "Receber"}, {"Vale", "Receber"}}));
    EXPECT_EQ(linhas(), 4);
}

TEST_F(CaixaPgto, NomeVazioNaoGravaNemRefazAsListas) {
    QComboBox A4;
    // This item is in no table, so it survives only if the refused save leaves the editor's list
    // alone.
    A4.addItem("antiga");
    caixa_pgto& f = form<caixa_pgto>();
    f.defineListaDoEditor(&A4);
    f.a1->setEditText("caixa");
    f.grava();
    EXPECT_EQ(amb.dialogos().textos(), QStringList({"O campo [Forma de pagamento], não pode ficar em branco."}));
    // The credit is put into its exact form even though the missing name stops the save.
    EXPECT_EQ(f.a1->currentText(), "Caixa");
    EXPECT_EQ(itens(&A4), QStringList({"antiga"}));
    EXPECT_EQ(linhas(), 2);
}

TEST_F(CaixaPgto, DuploCliqueApagaDepoisDaConfirmacao) {
    QComboBox A4;
    caixa_pgto& f = form<caixa_pgto>();
    f.defineListaDoEditor(&A4);
    // The answers are used in order: the first double click is declined, the second confirmed.
    amb.dialogos().respostas = {false, true};
    emit f.Grid1->duploClique(1, 1);
    EXPECT_EQ(amb.dialogos().ultima(), "Confirma exclusão? - FIADO");
    // The double click copies the row into both boxes, and declining leaves them filled and the
    // row in place.
    EXPECT_EQ(f.X->currentText(), "FIADO");
    EXPECT_EQ(f.a1->currentText(), "Receber");
    EXPECT_EQ(linhas(), 2);

    emit f.Grid1->duploClique(1, 0);
    EXPECT_EQ(amb.dialogos().textos().size(), 2);  // no message after the deletion
    EXPECT_EQ(grade(f), Linhas({{"Dinheiro", "Caixa"}}));
    EXPECT_EQ(itens(&A4), QStringList({"Dinheiro"}));
    EXPECT_EQ(f.X->currentText(), "");
    EXPECT_EQ(f.a1->currentText(), "Receber");
}

TEST_F(CaixaPgto, CreditoSeCompletaAoDigitarERecusaOutroTextoAoSair) {
    caixa_pgto& f = form<caixa_pgto>();
    f.show();
    // hasFocus() is true only inside the active window, so the form is activated before focus is
    // moved.
    QApplication::setActiveWindow(&f);
    f.a1->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(f.a1, "r");
    EXPECT_EQ(f.a1->currentText(), "Receber");
    // setEditText replaces the text without a key press, so the completion seen above does not
    // step in and "abc" is still there when focus leaves.
    f.a1->setEditText("abc");
    f.X->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(amb.dialogos().ultima(), "Escolha na lista onde creditar: Caixa ou Receber.");
    EXPECT_EQ(f.a1->currentText(), "abc");
    EXPECT_TRUE(f.a1->hasFocus());
}

TEST_F(CaixaPgto, AbertoDoEditorGravaEFechaComEsc) {
    QComboBox A4;
    bool fechou = false;
    amb.dialogos().aoModal = [&](QWidget* w) {
        // A failed ASSERT leaves only this callback, not the test; fechou then stays false and the
        // check after the call fails as well.
        auto* f = qobject_cast<caixa_pgto*>(w);
        ASSERT_NE(f, nullptr);
        f->X->setEditText("Pix");
        QTest::mouseClick(f->Image2, Qt::LeftButton);
        QTest::keyClick(f, Qt::Key_Escape);
        fechou = f->descarregado();
    };
    abreFormasPagamento(&A4);
    EXPECT_TRUE(fechou);
    // No credit was chosen, so "Pix" is saved under "Caixa". The list goes by credit: "Dinheiro"
    // and "Pix" under "Caixa", then "FIADO" under "Receber". Name order would put "FIADO" before
    // "Pix".
    EXPECT_EQ(itens(&A4), QStringList({"Dinheiro", "Pix", "FIADO"}));

    // The header band closes it too.
    caixa_pgto& f = form<caixa_pgto>();
    QTest::mouseClick(f.Image7, Qt::LeftButton);
    EXPECT_TRUE(f.descarregado());
}

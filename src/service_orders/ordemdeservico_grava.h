#pragma once
// The service-order editor "Ordem de Serviço": the client (typed, found by phone or CPF, or chosen
// in the picker), the equipment and the problem, the product and service lines with their totals
// and discount, the dates, status, serial number and technician; stepping through the stored
// orders, the serial search, the site update, the status register, the print and the payment.
// The rules live in ordemdeservico_regras.h; the form moves their values between its controls.
#include "common/carimbo.h"
#include "common/ui/cadastro_telas.h"
#include "common/ui/rights.h"
#include "service_orders/ordemdeservico_regras.h"

#include <QComboBox>

namespace cavoro {

class ordemdeservico_grava : public EditorCadastro {
    Q_OBJECT
public:
    ordemdeservico_grava();
    void carrega() override;
    bool teclaForm(QKeyEvent* e) override;

    // The save picture (Image6): checks, numbers a new order, replaces its rows, refreshes the
    // main window's service counter.
    void gravaOrdem();
    // Client look-ups by phone 1, phone 2 or CPF (Image10, Image11, Image14).
    void procuraCliente(QLineEdit* caixa, const QString& coluna);
    // Fills the client boxes from a client row (the look-ups and the picker).
    void poeCliente(const Row& r);
    // "Ver serviços" (Command1) and "Ver produtos" (Command2).
    void verServicos();
    void verProdutos();
    // "Lança" (Image12): adds the line being entered.
    void lancaLinha();
    // A double click on a line: removes it.
    void removeLinha(int linha);
    // Leaving rules of the boxes that have one.
    void saiItem();       // D2: the price look-up
    void saiValor();      // D3: adds the line when it has a name and a price
    bool saiDesconto();   // VV4; false when the discount was refused (the box back to what it held)
    void serial();        // Image13
    void atualizaSite();  // Command3
    void statusRegistro();  // Image15
    void imprime();       // Image16
    void recebe();        // Image18
    void cliente();       // Image7: the client picker

    // The lines of the grid and the totals, as the outputs read them.
    std::vector<os::LinhaOS> linhas() const;
    os::Totais totais() const;
    // The status combo's list again (the status register after each change).
    void recarregaStatus();
    // The order shown as it was loaded or last saved here (nothing for a new order).
    const Carimbo& carimbo() const { return carimbo_; }

    QLineEdit *A1, *A2, *A3, *A4, *A5, *A6, *A7, *A8, *A9, *A10, *A11, *A14;
    Figura *Image7, *Image10, *Image11, *Image14;
    QPlainTextEdit *S1, *S2, *S3, *S4, *S26;
    QPushButton *Command1, *Command2, *Command3;
    QLineEdit* D1;
    QComboBox* D2;
    QLineEdit* D3;
    QLabel* Label20;
    Figura* Image12;
    Grade* Grid1;
    QLineEdit *VV1, *VV2, *VV3, *VV4, *VV5;
    QLineEdit* codix;
    QLineEdit *data, *S20, *S21, *S22, *S24;
    QComboBox *S23, *S25;
    Figura *Image15, *Image13, *Image16, *Image18;
    QLineEdit *x2, *X16, *txtUrlAPI;

protected:
    const FileLayout& arquivo() const override;
    QString area() const override { return area::OrdServicos; }
    QLineEdit* caixaNome() const override { return A1; }
    QWidget* focoDaAba(int aba) const override;
    void saiuDe(QWidget* w) override;
    void valoresIniciais() override;
    void aposCarregar() override;
    bool registroDeUmaLinha() const override { return false; }
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // Each grid line's unit value as stored (a line typed here: ""); the grid shows it formatted.
    std::vector<QString> unitarios_;
    // The leaving rule of the box that still has the focus, run first by the save, the payment and
    // the print (their pictures take no focus): a discount just typed is taken off the total.
    // False when that rule refused the box's text.
    bool aplicaPendente();
    void poeTotais(const os::Totais& t);
    // The discount the box held when the user entered it: a refused discount puts it back, the
    // total left as it was.
    QString descontoAntes_;
    void adicionaNaGrade(const os::LinhaOS& l);
    Carimbo carimbo_;
    // The order shown deleted in this program (the list): the editor is cleared.
    ObservacaoApagados apagados_{[this](const QString& arquivo, const QString& tabela, const QString& cd, qint64 linha) {
        if (carimbo_.eh(arquivo, tabela, cd, linha)) limpa();
    }};
    // The leaving rules of the date boxes: the opening date takes today, the other two are emptied.
};

// Shows the editor not modally, in front (loading it, for a new order, the first time).
ordemdeservico_grava& mostraOrdemGrava();

}  // namespace cavoro

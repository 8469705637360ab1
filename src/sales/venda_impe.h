#pragma once
// The output form of a finished sale, "Venda concluida". Showing it saves the sale (number, rows,
// postings, the main window's counter); then it offers the text receipt, the sale report, the
// WhatsApp message, the NFC-e hand-over, the e-mail and the printer set-up, in any order and as
// often as wanted. Closing it clears the sale screen for the next sale.
#include "common/ui/forms.h"
#include "sales/venda_fecha_regras.h"
#include "sales/venda_saidas.h"

#include <QLabel>
#include <QLineEdit>
#include <optional>
#include <vector>

namespace cavoro {

class venda;

class venda_impe : public Form {
    Q_OBJECT
public:
    venda_impe();
    void carrega() override;
    bool teclaForm(QKeyEvent* e) override;

    // The save of the sale on the screen with the payment step; false (message shown, nothing
    // written) when it failed.
    bool grava(venda& tela, const Fechamento& f);
    QString numero() const { return doc->text(); }
    // What the outputs read, afresh on every use.
    SaidaVenda saida() const;

    void cupom();       // Image2
    void relatorio();   // Image3: the report in the preview window
    bool relatorioPdf(const QString& caminho);  // the same report into a PDF file
    void whatsapp();    // Image1
    void nfce();        // Image6
    void email();       // Image5
    void impressora();  // SSCommand1
    void fecha();       // Image7 and Esc

    QLabel* Label2;
    QLabel* doc;
    QLabel* Label1;
    Figura *Image2, *Image3, *Image1, *Image6, *Image5;
    QPushButton* SSCommand1;
    Figura* Image7;
    QLineEdit *n1, *n2, *n3, *n4;

private:
    // The sale's report rows, written and read back in one transaction; nullopt after a message.
    std::optional<std::vector<Row>> preencheRelatorio();
    venda* tela_ = nullptr;
    Fechamento f_;
    EmpresaSaida empresa_;
};

// Shows the output form for the finished sale (saving it first). False when the save failed.
bool mostraVendaImpe(venda& tela, const Fechamento& f);

}  // namespace cavoro

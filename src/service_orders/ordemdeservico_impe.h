#pragma once
// The output form of the service order on the editor, "Ordem de Serviço:" and its number: the
// entry receipt on the text printer ("Cupom"), the half-sheet and full-sheet prints through the
// report layouts, and the e-mail. Everything is read from the editor at the click, saved or not.
#include "sales/venda_janelas.h"
#include "service_orders/ordemdeservico_impe_regras.h"

#include <optional>
#include <vector>

namespace cavoro {

class ordemdeservico_grava;

class ordemdeservico_impe : public JanelaVenda {
    Q_OBJECT
public:
    ordemdeservico_impe();
    void carrega() override;

    // The editor whose order is printed.
    void defineEditor(ordemdeservico_grava* editor);
    os::SaidaOS saida() const;

    void cupom();                                  // Image3
    bool relatorio(const QString& layout);         // Image6 (half sheet), Image1 (full sheet): preview
    bool relatorioPdf(const QString& layout, const QString& caminho);
    void email();                                  // Image7

    Figura* Image8;  // the title band's close mark
    QLabel* Label2;
    Figura *Image3, *Image6, *Image1, *Image7;
    QLineEdit *empe1, *empe2, *empe3, *empe4, *empe5;

private:
    // The order's report rows, written and read back in one transaction; nullopt after a message.
    std::optional<std::vector<Row>> preenche();
    QPointer<ordemdeservico_grava> editor_;
};

}  // namespace cavoro

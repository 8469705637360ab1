#pragma once
// The stock movement document editor "Estoque": an entry or exit of goods with its supplier,
// document number, operation, product lines and totals (VV5 = VV1 + VV2 + VV3 - VV4), stepping
// through the stored documents in code order, its save, its payment and the supplier NF-e import
// that fills it. The rules are in stock/estoque_regras.h.
#include "common/ui/cadastro_telas.h"
#include "stock/estoque_regras.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace cavoro {

class CaixaValor;

class estoque_grava : public TelaCadastro {
    Q_OBJECT
public:
    estoque_grava();
    void carrega() override;
    bool teclaForm(QKeyEvent* e) override;

    // Loads the document whose code is in NR (nothing changes when it has no rows).
    void busca();
    // Clears the document (the entry fields and the margin stay) and puts the focus in A1.
    void limpa();
    // Image12, and leaving D3 with a product and a value: asks, then adds the entry fields as a line.
    void adicionaLinha();
    // Double click on a line: its values back into the entry fields, the line out of the grid.
    void tiraLinha(int linha);
    void navega(Movimento m);
    // Image6: the save. Image7: the payment. Command1: the NF-e import.
    void grava();
    void paga();
    void importaXml();
    // What the NF-e import hands over: a new document (no code) with its lines and totals.
    void recebeImportacao(const estoque::Documento& d);

    // The document as the screen holds it.
    estoque::Documento documento() const;
    // Shows the editor, not modally, in front.
    void mostra();
    // The stored document shown as it was loaded or last saved here; null for a new one.
    const Carimbo* carimbo() const { return NR->text().isEmpty() ? nullptr : &carimbo_; }

    QComboBox* A1 = nullptr;   // supplier
    QLineEdit* a2 = nullptr;   // document number
    QComboBox* A3 = nullptr;   // operation
    QLabel* NR = nullptr;      // code of the document shown
    CaixaValor* D1 = nullptr;  // quantity of the line being entered
    QLineEdit* D4 = nullptr;   // product code
    QComboBox* D2 = nullptr;   // product name
    CaixaValor* D3 = nullptr;  // unit value
    Figura* Image12 = nullptr; // Lança
    Grade* Grid1 = nullptr;
    CaixaValor* MM = nullptr;  // margin %
    CaixaValor* VV1 = nullptr; // products
    CaixaValor* VV3 = nullptr; // taxes
    CaixaValor* VV2 = nullptr; // freight
    CaixaValor* VV4 = nullptr; // discount
    CaixaValor* VV5 = nullptr; // total
    QLineEdit* nrx = nullptr;  // code of the last product the save created
    QPushButton *Command9 = nullptr, *Command10 = nullptr, *Command11 = nullptr, *Command12 = nullptr;
    QPushButton* Command1 = nullptr;  // Importa XML
    Figura* Image6 = nullptr;  // Grava
    Figura* Image7 = nullptr;  // Pagar

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void mostraDocumento(const estoque::Documento& d);
    void saiuDe(QWidget* w);
    void produtoAchado(const std::optional<estoque::ProdutoAchado>& p, bool porNome);
    void recalculaTotal();
    // The supplier box's rule, keeping a name picked from its list or loaded with the document.
    QString fornecedorPelaRegra() const;
    Carimbo carimbo_;
    // Each grid line's unit value as stored (every decimal); the grid shows four.
    std::vector<QString> unitarios_;
    // vv1 to vv5 as stored, while the document shown is a stored one.
    QStringList totaisGuardados_;
    QString fornecedorCarregado_;
    // The document shown deleted in this program (the movement list): the editor is cleared.
    ObservacaoApagados apagados_{[this](const QString& arquivo, const QString& tabela, const QString& cd, qint64 linha) {
        if (carimbo_.eh(arquivo, tabela, cd, linha)) limpa();
    }};
};

}  // namespace cavoro

#pragma once
// The order editor "Pedido": the header (status, seller, client and address, dates, origin), the
// item lines with their running total, the closing tab (payment terms, delivery, remarks, other
// charges, discount, total) with the payment schedule; the save, the print, the client's purchase
// history and the client picker. The rules are in pedido_regras.h.
#include "common/ui/cadastro_telas.h"
#include "orders/pedido_regras.h"

#include <QComboBox>
#include <QHash>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace cavoro {

class pedido_grava : public TelaCadastro {
    Q_OBJECT
public:
    pedido_grava();
    void carrega() override;
    bool teclaForm(QKeyEvent* e) override;

    // The order on the screen, and an order put on it.
    pedidos::Pedido tela() const;
    void mostra(const pedidos::Pedido& p);
    void busca();  // the stored order whose number is in NR
    void limpa();  // a new order
    // An unsaved order handed over by another screen (an order received from the app): only into
    // an empty editor, so a loaded one is cleared first when the user agrees. NR stays empty, the
    // totals follow the lines. False when the user kept what the editor showed.
    bool recebePedido(const pedidos::Pedido& p);

    void grava();        // Image6
    void imprime();      // Image16: the preview
    bool imprimePdf(const QString& caminho);
    void historico();    // Image2
    void cliente();      // Image7: the client picker
    void produtos();     // F5 / Command1
    void lancaItem();    // Command2
    void retiraItem(int linha);
    void lancaParcela();  // Command3
    void retiraParcela(int linha);
    void calendarioParcela();  // Command25

    QLabel* NR;
    QTabWidget* SSTab1;
    QComboBox *OO1, *OO2;
    QLineEdit *OO3, *OO14, *OO5, *OO6, *OO4, *OO8, *OO11, *OO9, *OO10, *OO13, *OO7, *OO12;
    QPushButton* Image7;
    QLineEdit *D1, *D3, *D2;
    QLineEdit* p1;
    QComboBox* p3;
    QPushButton* Command1;
    QLineEdit *p2, *p4, *p5, *p6;
    QPushButton* Command2;
    Grade* Gridma;
    QLabel* tm;
    QComboBox* OO15;
    QLineEdit* OO16;
    QPlainTextEdit* OO17;
    QLineEdit *V2, *V3, *V1, *V4;
    QLineEdit* ff1;
    QPushButton* Command25;
    QLineEdit* ff2;
    QComboBox *ff3, *ff4;
    QPushButton* Command3;
    Grade* Gridfina;
    Figura *Image6, *Image16, *Image2;
    QStringList n;  // n1 to n4: the company's lines of the print

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The leave rule of a box; false when it refused what was typed (the box back as it was).
    bool saiDe(QObject* o);
    // The leave rules of the boxes a picture button does not take the focus from.
    bool aplicaSaidas();  // false when a date box was refused
    void totaisDosItens();
    void adicionaItem(const pedidos::Item& i);
    void adicionaParcela(const pedidos::Parcela& x);
    bool vazio() const;
    // What the other charges and discount boxes held as last shown or accepted: a value refused on
    // leaving (a total below zero) puts it back, the total left as it was.
    QHash<QObject*, QString> antes_;
    pedidos::CarimboPedido carimbo_;  // the order shown as loaded or last saved here
    // Per row of the schedule grid: the stored line it is (pedidos::Parcela::origem), -1 for a
    // line added here. A line taken off and added again is a new line.
    std::vector<int> origens_;
    // The order shown deleted in this program (the list): the editor is cleared.
    ObservacaoApagados apagados_{[this](const QString& arquivo, const QString& tabela, const QString& cd, qint64 linha) {
        if (carimbo_.pedido.eh(arquivo, tabela, cd, linha)) limpa();
    }};
};

// Shows the editor (loading it the first time) in front; `novo` clears a stored order first.
pedido_grava& mostraPedidoGrava(bool novo = false);

}  // namespace cavoro

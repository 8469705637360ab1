#pragma once
// The notes list: the NFC-e notes dated in a period, the highest number first, with the total of
// the authorised ones; a note opens in the stored-note window.
#include "fiscal/status_servico.h"
#include "common/ui/menubase.h"

#include <QDate>
#include <QLineEdit>
#include <vector>

namespace cavoro {

struct LinhaNotaLista {
    QStringList celulas;  // columns 1 to 11 of the grid
};
struct ListaNotas {
    std::vector<LinhaNotaLista> linhas;
    QString total = QStringLiteral("0");  // t1: the authorised notes' total, "0" when none
};
// Notes whose emission date lies between d1 and d2 (both included), highest number first. The
// total counts the notes "Emitido" that hold a protocol and a total.
ListaNotas listaNotas(const QDate& d1, const QDate& d2);

class nfce_pesquisa : public MenuBase {
    Q_OBJECT
public:
    nfce_pesquisa();
    void carrega() override;

    QLineEdit* D1;
    QLineEdit* D2;
    QPushButton* Command25;  // calendar of D1
    QPushButton* Command1;   // calendar of D2
    Figura* Image10;         // Pesquisa
    Grade* Grid1;
    QLabel* t1;
    Figura* Image4;  // Consulta NFC-e (this list)
    Figura* Image9;  // Cancela NFC-e
    Figura* Image8;  // Inutiliza NFC-e
    Figura* Image5;  // Status Serviço NFC-e
    QLineEdit* Text1;
    CamposStatus campos;  // tc, amb1, amb, nc, sid, uf of the status query

    void pesquisa();
    void calendario(QLineEdit* caixa);
    // Double click on a cell: only the picture cell (or an empty one) opens the note.
    void abreNota(int linha, int coluna);
    void cancela();
    void inutiliza();
    void status();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void lista(const QDate& de, const QDate& ate);
    std::pair<QDate, QDate> listados_;  // the period of the notes on screen
};

}  // namespace cavoro

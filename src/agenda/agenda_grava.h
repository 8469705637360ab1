#pragma once
// The appointment editor "Agenda": five boxes, the save, stepping through the appointments in code
// order, and a month calendar of its own on the right whose every move writes its day into the
// date box. The list opens it for a new or a stored appointment; the order save hands it a
// proposed follow-up appointment (proposta()). The rules are in agenda_regras.h.
#include "agenda/agenda_regras.h"
#include "common/cadastro.h"
#include "common/carimbo.h"
#include "common/ui/forms.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <optional>

namespace cavoro {

class MesAgenda;

class agenda_grava : public Form {
    Q_OBJECT
public:
    agenda_grava();
    void carrega() override;
    bool teclaForm(QKeyEvent* e) override;

    void busca(qint64 linha = 0);  // the appointment whose code is in NR (its row `linha`, a list's line, when given)
    void limpa();  // a new appointment: today's date, empty boxes
    void grava();  // Image1
    void navega(Movimento m);  // Command9 .. Command12
    void calendario(); // Command20: the calendar picker under A1
    // An unsaved appointment handed over by another screen (the order's follow-up): the boxes
    // take its values, NR stays empty.
    void proposta(const agenda::Compromisso& c);

    // --- the month calendar
    QDate dataAtual() const { return atual_; }
    // Moves the selection; writes the day into A1; a new month repaints the whole grid.
    void mudadata(const QDate& d);
    int larguraCelula() const { return larguraCelula_; }
    int alturaCelula() const { return alturaCelula_; }

    QLabel* Image7;   // title band: a click closes
    QLabel* NR;
    QLineEdit* A1;    // date
    QLineEdit* a2;    // time, five characters
    QLineEdit* A3;    // client
    QLineEdit* A4;    // phone
    QPlainTextEdit* A5;  // task
    QPushButton* Command20;
    Figura* Image1;   // "Grava"
    QPushButton *Command9, *Command10, *Command11, *Command12;
    QLabel *lblPrev, *lblMonth, *lblNext;
    MesAgenda* picMonth;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    friend class MesAgenda;
    agenda::Compromisso tela() const;
    void mostra(const agenda::Compromisso& c);
    // The appointment as busca loaded it (or as the last save stored it): a save of its code
    // replaces the row only while it is still this.
    std::optional<agenda::Compromisso> carregado_;
    // What the boxes showed of it (a box cuts a longer stored time): a box still showing that
    // saves the stored text.
    agenda::Compromisso mostrado_;
    agenda::Compromisso comoGuardado(agenda::Compromisso c) const;
    // A deletion of the appointment shown (the list's) clears the editor.
    ObservacaoApagados apagados_{[this](const QString& arquivo, const QString& tabela, const QString& cd, qint64 linha) {
        if (carregado_ && carregado_->carimbo.eh(arquivo, tabela, cd, linha)) limpa();
    }};
    QDate atual_;
    int larguraCelula_ = 0;
    int alturaCelula_ = 0;
};

// The calendar's day grid (7 × 6): paints the month of the editor's current date, takes the
// mouse and the arrow, page and Enter/Esc keys.
class MesAgenda : public QWidget {
    Q_OBJECT
public:
    explicit MesAgenda(agenda_grava* editor);
    // The day under a point of the grid, 0 on an empty cell.
    int diaEm(const QPoint& p) const;
    QRect retanguloDoDia(int dia) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    agenda_grava* ed_;
};

}  // namespace cavoro

/*
 * Attaches number handling to line edits through editingFinished. Setting the text from code does
 * not emit that signal, so the handlers do not trigger themselves.
 */
#include "catalog/ui/Zahlenfelder.h"

#include "model/Utilities.h"
#include "platform/text/CNumbers.h"

void NormiereBeimVerlassen(QLineEdit* feld) {
  QObject::connect(feld, &QLineEdit::editingFinished, feld,
                   [feld] { feld->setText(QString::fromStdString(NormiereZahlText(feld->text().toStdString()))); });
}

void BindeZahlenfeld(QLineEdit* feld, float* ziel) {
  feld->setText(QString::fromStdString(text::FormatC("%.2f", static_cast<double>(*ziel))));
  feld->setAlignment(Qt::AlignCenter);
  // The handler keeps the raw pointer, so the float must exist as long as the field can emit.
  QObject::connect(feld, &QLineEdit::editingFinished, feld, [feld, ziel] {
    const std::string t = NormiereZahlText(feld->text().toStdString());
    feld->setText(QString::fromStdString(t));
    *ziel = static_cast<float>(text::AtofC(t));
  });
}

// An icon drawn by code at whatever size it is shown, so it stays sharp at any scale factor.
#pragma once

#include <QIcon>
#include <functional>

class QPainter;
class QRectF;

// `kresba` draws the picture into the given square; a disabled icon is drawn faded.
QIcon KreslenaIkona(std::function<void(QPainter&, const QRectF&)> kresba);

// The calendar of a date edit's button: a sheet with rings and a grid of days.
void KresliKalendar(QPainter& p, const QRectF& r, const QColor& barva);

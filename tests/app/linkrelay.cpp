/*
 * Hooks each of the link's three signals to the relay signal of the same name over a queued
 * connection, so the relay emits them again in its own thread.
 */
#include "linkrelay.h"

LinkRelay::LinkRelay(ControlerData *link, QObject *parent) : QObject(parent)
{
    connect(link, &ControlerData::ReadyUpdateControls, this, &LinkRelay::ReadyUpdateControls, Qt::QueuedConnection);
    connect(link, &ControlerData::ReadyUpdateAlerts, this, &LinkRelay::ReadyUpdateAlerts, Qt::QueuedConnection);
    connect(link, &ControlerData::ControlDataWriten, this, &LinkRelay::ControlDataWriten, Qt::QueuedConnection);
}

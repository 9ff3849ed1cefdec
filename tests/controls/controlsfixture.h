#pragma once

#include "controlimages.h"
#include "nresources.h"
#include "scenefixture.h"

// The shared scene fixture with the control images a page would have: built-in resources, no project folder and
// no loader, so every control draws from the same pictures in every test.
class ControlsFixture : public SceneFixture
{
public:
    explicit ControlsFixture(const QSize &size = QSize(800, 600)) : SceneFixture(prepared(size)) {}

private:
    static QSize prepared(const QSize &size)
    {
        NResources::init();
        ControlImages::setLoader(ControlImages::Loader());
        ControlImages::setProjectFolder(QString());
        return size;
    }
};

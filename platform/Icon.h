#pragma once
#include <QImage>
#include <QString>
#include <vector>

// An icon: one picture in several sizes and colour depths, from which the window system takes
// the one it shows.
class TIcon {
public:
    // Adds one image of the icon, read from the program's resources; the later of two images
    // of one size is the one handed to the window system.
    void AddFromResource(const QString &path);
    bool Empty() const { return m_images.empty(); }
    const std::vector<QImage> &Images() const { return m_images; }

private:
    std::vector<QImage> m_images;
};

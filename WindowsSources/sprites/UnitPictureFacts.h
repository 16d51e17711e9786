// What a unit's map pictures read of their unit: the status bar shows the
// leader's kind and the unload marker, the movement arrow paces its
// travelled part by the leg's dates. The unit answers; the pictures know no
// more of it.
#pragma once

class CDate;

class CUnitPictureFacts {
public:
    // The kind of the highest-ranking leader (2 explorer, 3 conquistador).
    virtual int PictureLeaderType() = 0;
    // A fleet with armies on board.
    virtual bool PictureCarriesArmies() = 0;
    // The current leg's start and arrival.
    virtual const CDate& PictureMoveStart() const = 0;
    virtual const CDate& PictureArrival() const = 0;

protected:
    ~CUnitPictureFacts() = default;
};

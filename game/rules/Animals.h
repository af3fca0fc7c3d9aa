#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// The six animals, one row each, in number order: everything that tells them apart. Animal n
// is the image control named by AnimalImageName(n) whose Tag is n.
struct TAnimal {
    int32_t Number;      // 1 to 6; the image's Tag
    const char *Name;    // what a screen reader calls it
    const char *Picture; // the image's picture file
    char Key;            // the digit that enters it, on the main row or the keypad
    int32_t Cell;        // its cell in the animal strip
};

inline constexpr std::array<TAnimal, 6> Animals{{
    {1, "Penguin", "penguin.png", '1', 0},
    {2, "Red bird", "redbird.png", '2', 1},
    {3, "Butterfly", "butterfly.png", '3', 2},
    {4, "Snail", "snail.png", '4', 3},
    {5, "Striped fish", "fish.png", '5', 4},
    {6, "Rabbit", "rabbit.png", '6', 5},
}};

inline constexpr int32_t AnimalCount = int32_t(Animals.size());

// Animal n's row, or none for a number that is no animal.
constexpr const TAnimal *AnimalNumbered(int32_t n)
{
    return n >= 1 && n <= AnimalCount ? &Animals[std::size_t(n - 1)] : nullptr;
}

// Animal n's cell in the animal strip; for a number that is no animal, -1, which is no cell.
constexpr int32_t AnimalCell(int32_t n)
{
    const TAnimal *a = AnimalNumbered(n);
    return a ? a->Cell : -1;
}

// The component name of animal n's image, by which the answer strip finds it: "Image" and n in
// decimal, for any number (one that is no animal may still name another image).
inline std::string AnimalImageName(int32_t n)
{
    return "Image" + std::to_string(n);
}

// The animal that a key enters, or none.
constexpr const TAnimal *AnimalForKey(char key)
{
    for (const TAnimal &a : Animals)
        if (a.Key == key)
            return &a;
    return nullptr;
}

// The table's rows are in number order, so that AnimalNumbered can index them.
static_assert([] {
    for (std::size_t i = 0; i < Animals.size(); ++i)
        if (Animals[i].Number != int32_t(i + 1))
            return false;
    return true;
}());

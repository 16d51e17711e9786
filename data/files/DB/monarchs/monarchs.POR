# The historical rulers of POR who wait for their turn.
historicalmonarch = {
    id = { type = 6 id = 1101 }
    name = "Ioric Almar"
    ADM = 7
    DIP = 8
    MIL = 5
    startdate = { year = 1495 month = january day = 0 }
    deathdate = { year = 1521 month = january day = 0 }
}
historicalmonarch = {
    id = { type = 6 id = 1102 }
    name = "Jasven Almar"
    ADM = 5
    DIP = 6
    MIL = 4
    startdate = { year = 1521 month = june day = 7 }
    deathdate = { year = 1557 month = june day = 7 }
}
historicalmonarch = {
    id = { type = 6 id = 1103 }
    name = "Sebald Almar"
    ADM = 3
    DIP = 4
    MIL = 7
    startdate = { year = 1557 month = november day = 14 }
    deathdate = { year = 1578 month = november day = 14 }
}

# The historical leaders of POR who wait for their time.
historicalleader = {
    id = { type = 6 id = 2101 }
    name = "Ereno Solvaz"
    category = explorer
    movement = 5
    fire = 1
    shock = 1
    rank = 10
    startdate = { year = 1497 month = january day = 0 }
    deathdate = { year = 1524 month = january day = 0 }
}
historicalleader = {
    id = { type = 6 id = 2102 }
    name = "Tavio Marquel"
    category = admiral
    movement = 4
    fire = 4
    shock = 3
    rank = 10
    startdate = { year = 1503 month = january day = 0 }
    deathdate = { year = 1515 month = january day = 0 }
}
historicalleader = {
    id = { type = 6 id = 2103 }
    name = "Caspo Ventral"
    category = explorer
    movement = 4
    fire = 1
    shock = 1
    rank = 10
    startdate = { year = 1487 month = january day = 0 }
    deathdate = { year = 1500 month = january day = 0 }
}
# His records disagree: the start lies after the death, so he is read as
# starting the year before he dies.
historicalleader = {
    id = { type = 6 id = 2104 }
    name = "Duarte Belmiro"
    category = general
    movement = 3
    fire = 2
    shock = 2
    rank = 20
    startdate = { year = 1560 month = january day = 0 }
    deathdate = { year = 1550 month = january day = 0 }
}
historicalleader = {
    id = { type = 6 id = 2105 }
    name = "Fernao Quintel"
    category = conquistador
    movement = 4
    fire = 3
    shock = 3
    rank = 15
    dormant = yes
    startdate = { year = 1515 month = january day = 0 }
    deathdate = { year = 1535 month = january day = 0 }
}

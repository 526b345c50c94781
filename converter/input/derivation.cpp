// The watershed series derivation: one TALV output record into element (j, i) of the TALV series.
#include "converter/input/readers.h"
#include "converter/store/store.h"

namespace converter {

namespace {

// Column p of the current record.
float c(std::int32_t p)
{
    return talv_data(p);
}

// Land-runoff conversion of column p. Subtle: column p is referenced before the runoff depth column, so
// that a failure names the load column first; both are fetched before the call for that reason.
float runoff_concentration(std::int32_t p)
{
    const float load = talv_data(p);
    const float depth = talv_data(iperoflow);
    return pero_calc(load, depth);
}

}  // namespace

void derive_watershed_series(std::int32_t j, std::int32_t i)
{
    // Every store is (j, i). The right side of each assignment is evaluated before the target element, so
    // a bad column position is reported before anything of the step is stored. Land-runoff and reach
    // files take the same steps: the writers choose by conversion type later.
    if (iroflow > 0) {
        roflow(j, i) = c(iroflow);
    }
    if (iperoflow > 0) {
        pero(j, i) = c(iperoflow);
    }
    if (isolid1 > 0) {
        tss(j, i) = c(isolid1);
    }
    if (ibod1 > 0) {
        bod1(j, i) = fratio * c(ibod1);
    }
    if (ibod2 > 0) {
        bod2(j, i) = fratio * c(ibod2);
    }
    if (ibod3 > 0) {
        bod3(j, i) = fratio * c(ibod3);
    }
    if (ido > 0) {
        disso(j, i) = c(ido);
    }
    if (itemp > 0) {
        wtemp(j, i) = c(itemp);
    }
    // The eutrophication writers copy chla1 for watershed boundaries, so its column fills it here.
    if (ichla1 > 0) {
        chla1(j, i) = c(ichla1);
    }

    if (ibodpero1 > 0) {
        bod1_pero(j, i) = runoff_concentration(ibodpero1) * fratio;
    }
    if (ibodpero2 > 0) {
        bod2_pero(j, i) = runoff_concentration(ibodpero2) * fratio;
    }
    if (ibodpero3 > 0) {
        bod3_pero(j, i) = runoff_concentration(ibodpero3) * fratio;
    }
    if (itsspero > 0) {
        tssp(j, i) = runoff_concentration(itsspero);
    }
    if (inh4pero > 0) {
        tnh4_pero(j, i) = runoff_concentration(inh4pero);
    } else {
        tnh4_pero(j, i) = runoff_concentration(itnpero) * nh4_part;
    }
    if (ino3pero > 0) {
        tno3_pero(j, i) = runoff_concentration(ino3pero);
    } else {
        tno3_pero(j, i) = runoff_concentration(itnpero) * no3_part;
    }
    if (iopo4pero > 0) {
        topo4_pero(j, i) = runoff_concentration(iopo4pero);
    } else {
        topo4_pero(j, i) = runoff_concentration(itppero) * opo4_part;
    }
    if (iorgnpero > 0) {
        orgn_pero(j, i) = runoff_concentration(iorgnpero);
        pon_pero(j, i) = pon_part * orgn_pero(j, i);
        don_pero(j, i) = don_part * orgn_pero(j, i);
    } else {
        pon_pero(j, i) = runoff_concentration(itnpero) * pon_part;
        don_pero(j, i) = runoff_concentration(itnpero) * don_part;
    }
    if (iorgppero > 0) {
        orgp_pero(j, i) = runoff_concentration(iorgppero);
        pop_pero(j, i) = pop_part * orgp_pero(j, i);
        dop_pero(j, i) = dop_part * orgp_pero(j, i);
    } else {
        pop_pero(j, i) = runoff_concentration(itppero) * pop_part;
        dop_pero(j, i) = runoff_concentration(itppero) * dop_part;
    }

    // Reach nutrients: only a position of exactly 0 counts as absent here; any other value is a column.
    if (inh4 == 0) {
        tnh4(j, i) = nh4_part * c(itn);
    } else {
        tnh4(j, i) = c(inh4);
    }
    if (ino3 == 0) {
        tno3(j, i) = no3_part * c(itn);
    } else {
        tno3(j, i) = c(ino3);
    }
    if (idon == 0) {
        ton1(j, i) = c(itn);
        don1(j, i) = don_part * ton1(j, i);
        pon1(j, i) = pon_part * ton1(j, i);
    } else {
        don1(j, i) = c(idon);
        pon1(j, i) = c(ipon);
    }
    if (idip == 0) {
        tpo4(j, i) = opo4_part * c(itp);
    } else {
        tpo4(j, i) = c(idip);
    }
    if (idop == 0) {
        top1(j, i) = c(itp);
        dop1(j, i) = dop_part * top1(j, i);
        pop1(j, i) = pop_part * top1(j, i);
    } else {
        dop1(j, i) = c(idop);
        pop1(j, i) = c(ipop);
    }
}

}  // namespace converter

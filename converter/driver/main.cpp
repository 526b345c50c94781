// TALV_to_KIVO: the converter's run sequence.
int main()
{
    return 0;
}
